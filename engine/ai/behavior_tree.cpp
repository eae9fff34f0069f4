/*
 * Drives a tree of tasks from flags: public calls mostly record what is wanted, and Tick builds
 * the tree, runs its root and settles the rest. A stop or change of source asked for while
 * ticking_ is set is only marked, because the tasks it would end are still on the call stack; Tick
 * carries it out once the root returns. The tree source, the variables and the built tasks have
 * separate lifetimes, so a stop keeps the tasks and a new source keeps the variables.
 */
#include "engine/ai/behavior_tree.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace engine::ai {

// Members missing from this list take their defaults, so a copy starts with no root_ and running_
// false. A new field that copies must carry has to be added here by hand.
BehaviorTree::BehaviorTree(const BehaviorTree& other)
    : ComponentOf<BehaviorTree>(other),
      startWhenEnabled(other.startWhenEnabled),
      restartWhenComplete(other.restartWhenComplete),
      assetName_(other.assetName_),
      asset_(other.asset_),
      factory_(other.factory_),
      variables_(other.variables_),
      startRequested_(other.startRequested_) {}

BehaviorTree::~BehaviorTree() {
    // Tasks may hold listeners that capture them; none must outlive the tasks.
    listeners_.clear();
    root_.reset();
}

void BehaviorTree::SetAssetName(std::string resourceName) {
    assetName_ = std::move(resourceName);
    asset_.reset();
    factory_ = nullptr;
    ReplaceTree();
}

// Clearing the name matters for a null asset: EnsureBuilt then finds no source instead of loading
// the earlier name.
void BehaviorTree::SetAsset(std::shared_ptr<const TreeAsset> asset) {
    assetName_.clear();
    asset_ = std::move(asset);
    factory_ = nullptr;
    ReplaceTree();
}

void BehaviorTree::SetTreeFactory(TreeFactory factory) {
    assetName_.clear();
    asset_.reset();
    factory_ = std::move(factory);
    ReplaceTree();
}

// On an inactive object the request stays set, and OnEnable picks it up later. Reaching
// StartBehavior twice is harmless, since it only sets flags.
void BehaviorTree::EnableBehavior() {
    startRequested_ = true;
    if (!enabled()) SetEnabled(true);  // OnEnable starts it when the object is active
    if (isActiveAndEnabled()) StartBehavior();
}

void BehaviorTree::DisableBehavior() {
    startRequested_ = false;
    StopBehavior();
}

void BehaviorTree::OnEnable() {
    if (startWhenEnabled || startRequested_) StartBehavior();
}

void BehaviorTree::OnDisable() { StopBehavior(); }

void BehaviorTree::Update() { Tick(); }

void BehaviorTree::RemapReferences(const CloneMap& map) { variables_.RemapReferences(map); }

void BehaviorTree::StartBehavior() {
    startRequested_ = false;
    stopPending_ = false;  // started again within the tick that stopped it
    running_ = true;
}

void BehaviorTree::StopBehavior() {
    if (ticking_) {
        if (running_) stopPending_ = true;
        return;
    }
    stopPending_ = false;
    running_ = false;
    if (root_) root_->Abort();
    status_ = TaskStatus::Inactive;
    ClearEvents();
}

// running_ and kept_ are left alone, so a started behaviour goes on with the new tree, whose
// listeners can still receive events kept from before.
void BehaviorTree::ReplaceTree() {
    if (ticking_) {
        replacePending_ = true;
        return;
    }
    replacePending_ = false;
    if (root_) root_->Abort();
    listeners_.clear();  // they belong to the old tasks
    root_.reset();
    buildFailed_ = false;
    status_ = TaskStatus::Inactive;
    if (asset_) asset_->DeclareVariables(variables_);
}

bool BehaviorTree::EnsureBuilt() {
    if (buildFailed_) return false;
    try {
        std::unique_ptr<Task> root;
        if (factory_) {
            root = factory_();
            if (!root) {
                Debug::LogError("[AI] " + Describe() + ": the tree factory made no tree");
                buildFailed_ = true;
                return false;
            }
        } else {
            if (!asset_ && !assetName_.empty()) {
                asset_ = TreeAsset::Load(assetName_);  // logs why when it cannot
                if (!asset_) {
                    buildFailed_ = true;
                    return false;
                }
                asset_->DeclareVariables(variables_);
            }
            // Having no source is not a build failure: buildFailed_ stays false and the behaviour
            // remains started.
            if (!asset_) return false;  // nothing to run yet
            root = asset_->Instantiate();
        }
        // Stored before Initialize, so that if a waking task throws, the code below drops the
        // half-woken tree along with any listeners it registered.
        root_ = std::move(root);
        root_->Initialize(this, &variables_);
        return true;
    } catch (const std::exception& e) {
        Debug::LogError("[AI] " + Describe() + ": building the tree failed: " + e.what());
    } catch (...) {
        Debug::LogError("[AI] " + Describe() + ": building the tree failed");
    }
    listeners_.clear();
    root_.reset();
    buildFailed_ = true;
    return false;
}

void BehaviorTree::Tick() {
    if (!running_ || ticking_) return;
    if (!root_ && !EnsureBuilt()) return;
    if (!running_) return;  // a task stopped it while waking

    ticking_ = true;
    ++tickIndex_;
    TaskStatus result = TaskStatus::Running;
    try {
        result = root_->Tick();
    } catch (const std::exception& e) {
        Debug::LogError("[AI] " + Describe() + ": a task failed with an exception: " + e.what());
        stopPending_ = true;
    } catch (...) {
        Debug::LogError("[AI] " + Describe() + ": a task failed with an exception");
        stopPending_ = true;
    }
    ticking_ = false;
    // An event sent during tick 5 with no listener is kept through 6: it survives the end of tick
    // 5 (6 <= 5 is false) and goes at the end of tick 6.
    std::erase_if(kept_, [this](const KeptEvent& k) { return k.keepThroughTick <= tickIndex_; });

    // Remembered first because ReplaceTree clears the flag.
    const bool replaced = replacePending_;
    if (replaced) ReplaceTree();
    if (stopPending_) {
        StopBehavior();
        return;
    }
    // The result came from the old tree, so it is neither stored nor reported.
    if (replaced) return;
    status_ = result;
    if (result == TaskStatus::Running) return;
    // Cleared before the callback, so an EnableBehavior made inside it is not undone afterwards.
    if (!restartWhenComplete) running_ = false;
    if (OnBehaviorEnd) OnBehaviorEnd(*this, result);
}

void BehaviorTree::SendEvent(std::string_view eventName, std::any argument) {
    if (!running_ || stopPending_) return;
    TreeEvent event{std::string(eventName), std::move(argument), ++eventSequence_};
    // Ids are gathered first because a listener may add or remove others. One added during
    // delivery does not get this event.
    std::vector<int> ids;
    for (const Listener& l : listeners_)
        if (l.eventName == eventName) ids.push_back(l.id);
    if (ids.empty()) {
        kept_.push_back({std::move(event), tickIndex_ + 1});
        return;
    }
    for (int id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
        if (it == listeners_.end()) continue;  // removed by an earlier listener
        EventListener fn = it->fn;             // the list may change while it runs
        fn(event);
    }
}

int BehaviorTree::RegisterEvent(std::string eventName, const EventListener& listener) {
    const int id = nextListenerId_++;
    // Copied because a listener may send events and so grow kept_. The originals stay, so another
    // listener registering in time receives them too.
    std::vector<TreeEvent> earlier;
    for (const KeptEvent& k : kept_)
        if (k.event.name == eventName) earlier.push_back(k.event);
    listeners_.push_back({id, std::move(eventName), listener});
    for (const TreeEvent& event : earlier) {
        if (!IsListening(id)) break;
        listener(event);
    }
    return id;
}

void BehaviorTree::UnregisterEvent(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

bool BehaviorTree::IsListening(int id) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
}

void BehaviorTree::ClearEvents() {
    listeners_.clear();
    kept_.clear();
}

std::string BehaviorTree::Describe() const {
    std::string what = asset_                ? "tree '" + asset_->name() + "'"
                       : !assetName_.empty() ? "tree '" + assetName_ + "'"
                                             : std::string("tree");
    return what + " on '" + name() + "'";
}

}  // namespace engine::ai

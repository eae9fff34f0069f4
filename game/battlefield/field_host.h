#pragma once
// What the placement grid asks of the battle controller of its scene. The battle
// controller implements it and sets itself as the grid's `gameController`.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/common/race.h"

namespace Puzzle {

class Unit;
class PlaceBox;

class IFieldHost {
public:
    virtual ~IFieldHost() = default;

    // True from Fight until the battle is settled; the grid ignores input meanwhile.
    virtual bool IsPlaying() const = 0;
    // Writes the grid into the saved game; called after every drop.
    virtual void Save() = 0;
    // A new unit of that level and race at `position` (`scale` is not used); none when
    // the catalogue has no template for it.
    virtual Unit* CreateUnit(int level, Entity::Race race, engine::Vector3 position, engine::Vector3 scale,
                             Entity::Team team, bool isMerge) = 0;
    // Refreshes the purchase buttons after the grid changed.
    virtual void UpdateButtonStatus() = 0;
    // A merge into a level never owned before: records it as unlocked, creates the unit
    // on `gridBox`, plays the first-unlock presentation and disposes of the unit that
    // stood there.
    virtual void CreateNewUnit(int level, Entity::Race race, PlaceBox* gridBox) = 0;
};

// A weak reference to a host that is also a component: reads as none once the
// component is destroyed, as every reference to a scene object must.
template <class Host>
class HostRef {
public:
    HostRef() = default;
    HostRef(Host* host) : ref_(dynamic_cast<engine::Component*>(host)) {}
    Host* get() const { return dynamic_cast<Host*>(ref_.get()); }
    Host* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // After Instantiate: follow the host into the copied tree.
    void Remap(const engine::CloneMap& map) { map.Remap(ref_); }

private:
    engine::Ref<engine::Component> ref_;
};

}  // namespace Puzzle

#pragma once
// What the renderer reads each frame: every enabled camera, light, mesh renderer,
// particle system, trail, health bar, text label and animator of the running engine.
//
// Components add themselves when they become active and enabled and remove themselves
// when they stop being so (OnEnable / OnDisable), so a list holds exactly the enabled
// components of loaded scenes (templates never take part). The lists are plain vectors:
// reading them allocates nothing. During the render phase every entry is alive; earlier
// in a frame an entry may already be destroyed (alive() false) and waiting for the end
// of the frame, so code that reads the lists mid-frame skips those.
//
//   for (Camera* cam : RenderWorld::Current().camerasByDepth()) ...
#include <algorithm>
#include <span>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/render_list_slot.h"

namespace engine {

class Camera;
class VirtualCamera;
class Light;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class HealthBar;
class TextMesh;
class Animator;

class RenderWorld final : public EngineService {
public:
    // The running engine's view (created on first use).
    static RenderWorld& Current();
    // None when there is no engine or nothing was ever registered.
    static RenderWorld* Find();

    std::span<Camera* const> cameras() const { return cameras_.items; }
    // The cameras sorted by depth, lowest first (the order they draw in); ties keep
    // the order they were enabled in.
    std::span<Camera* const> camerasByDepth();
    std::span<VirtualCamera* const> virtualCameras() const { return virtualCameras_.items; }
    std::span<Light* const> lights() const { return lights_.items; }
    std::span<MeshRenderer* const> renderers() const { return renderers_.items; }
    std::span<ParticleSystem* const> particleSystems() const { return particles_.items; }
    std::span<TrailRenderer* const> trails() const { return trails_.items; }
    std::span<HealthBar* const> healthBars() const { return healthBars_.items; }
    std::span<TextMesh* const> textMeshes() const { return textMeshes_.items; }
    std::span<Animator* const> animators() const { return animators_.items; }

    // Registration, called by the components themselves.
    template <class T>
    void Add(T* component) {
        List<T>().Add(component);
        if constexpr (std::is_same_v<T, Camera>) depthOrderDirty_ = true;
    }
    template <class T>
    void Remove(T* component) {
        List<T>().Remove(component);
        if constexpr (std::is_same_v<T, Camera>) depthOrderDirty_ = true;
    }
    void MarkCameraDepthChanged() { depthOrderDirty_ = true; }

    // Helpers for OnEnable / OnDisable: Remove never creates the service (teardown).
    template <class T>
    static void Register(T* component) {
        Current().Add(component);
    }
    template <class T>
    static void Unregister(T* component) {
        if (RenderWorld* w = Find()) w->Remove(component);
    }

private:
    template <class T>
    struct Registry {
        std::vector<T*> items;
        void Add(T* c) {
            RenderListSlot& slot = c->renderListSlot_;
            if (slot.listed_) return;
            slot.listed_ = true;
            slot.index_ = static_cast<uint32_t>(items.size());
            items.push_back(c);
        }
        // Keeps the order: "first enabled camera" depends on it.
        void Remove(T* c) {
            RenderListSlot& slot = c->renderListSlot_;
            if (!slot.listed_ || items.empty()) return;
            slot.listed_ = false;
            for (size_t i = std::min<size_t>(slot.index_, items.size() - 1) + 1; i-- > 0;)
                if (items[i] == c) {
                    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
        }
    };

    template <class T>
    Registry<T>& List() {
        if constexpr (std::is_same_v<T, Camera>) return cameras_;
        else if constexpr (std::is_same_v<T, VirtualCamera>) return virtualCameras_;
        else if constexpr (std::is_same_v<T, Light>) return lights_;
        else if constexpr (std::is_same_v<T, MeshRenderer>) return renderers_;
        else if constexpr (std::is_same_v<T, ParticleSystem>) return particles_;
        else if constexpr (std::is_same_v<T, TrailRenderer>) return trails_;
        else if constexpr (std::is_same_v<T, HealthBar>) return healthBars_;
        else if constexpr (std::is_same_v<T, TextMesh>) return textMeshes_;
        else {
            static_assert(std::is_same_v<T, Animator>, "RenderWorld keeps no list of this type");
            return animators_;
        }
    }

    Registry<Camera> cameras_;
    Registry<VirtualCamera> virtualCameras_;
    Registry<Light> lights_;
    Registry<MeshRenderer> renderers_;
    Registry<ParticleSystem> particles_;
    Registry<TrailRenderer> trails_;
    Registry<HealthBar> healthBars_;
    Registry<TextMesh> textMeshes_;
    Registry<Animator> animators_;
    std::vector<Camera*> byDepth_;
    bool depthOrderDirty_ = true;
};

}  // namespace engine

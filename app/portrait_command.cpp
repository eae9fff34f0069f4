/*
 * Renders a square picture of each unit and boss model and saves it as a PNG under the content
 * root. Sitters collects the assets to draw from their JSON files, and Run takes them one at a
 * time through a single window, camera and light: place the model, fit the camera to its collider,
 * render, cut out the middle square, write, destroy. A model that fails is counted and the loop
 * goes on, so one bad asset does not stop the rest.
 */
#include "app/portrait_command.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#include "engine/content/resources.h"
#include "engine/content/template_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/common/command_options.h"
#include "game/game_setup.h"
#include "game/scenes/boss_templates.h"
#ifdef KESTREL_HAVE_SDL
#include "engine/platform/sdl/frame_image.h"
#include "engine/platform/sdl/gl_window.h"
#include "engine/platform/sdl/window_renderer.h"
#include <stb/stb_image_write.h>
#endif

namespace {

struct Sitter {
    std::string asset;   // "Units/Melee 3"
    std::string avatar;  // "Avatars/Melee 3"
    bool boss = false;
};

// Every unit and boss asset that names an avatar, in name order.
std::vector<Sitter> Sitters() {
    std::vector<Sitter> out;
    for (const char* folder : {"Units", "Bosses"}) {
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        // With the error code passed in, a folder that cannot be opened gives an empty loop
        // instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::Root() / folder, ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        // Directory order is unspecified, so sorting keeps runs alike. The order is by text, which
        // puts "Melee 10" before "Melee 2"; units come before bosses because of the outer loop.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const std::string asset = std::string(folder) + "/" + file.stem().string();
            auto data = engine::Resources::Load(asset);
            // Files that fail to load, or lack a builder or an avatar, are passed over silently
            // and do not count as failures.
            if (!data || !data->is_object() || !data->contains("builder") || !data->contains("avatar")) continue;
            const auto& avatar = (*data)["avatar"];
            if (!avatar.is_string() || avatar.get<std::string>().empty()) continue;
            out.push_back({asset, avatar.get<std::string>(), std::string(folder) == "Bosses"});
        }
    }
    return out;
}

}  // namespace

void PortraitCommand::Register(CLI::App& app) {
    app.add_option("--content", contentDir_, "Content folder to read the models from and write the portraits into");
    app.add_option("--size", size_, "Pixels of a portrait's side")
        ->check(Puzzle::Commands::WholeNumber(32, 1024))
        ->capture_default_str();
    // The name is given without its folder and must match exactly.
    app.add_option("--only", only_, "Draw only the asset of this name (\"Melee 3\")");
}

int PortraitCommand::Run() {
#ifndef KESTREL_HAVE_SDL
    std::cerr << "kestrel portraits: this build has no renderer\n";
    return 1;
#else
    const std::string& contentDir = contentDir_;
    const int size = size_;
    const std::string& only = only_;
    // The root is set before the engine starts and before Sitters lists the folders; the portraits
    // are written under it as well.
    if (!contentDir.empty()) engine::Resources::SetRoot(contentDir);
    engine::Engine eng;
    RegisterGameScenes();
    // A window no wider than 3:4 draws the scene over all of itself (a wider one keeps a
    // portrait play area in its middle); the portrait is the square at its middle.
    const int windowHeight = (size * 4 + 2) / 3;
    // The division above rounds up, so the window never gets wider than 3:4: size 256 gives 1026 /
    // 3 = 342, and 256 / 342 is just under 0.75.
    engine::sdl::GlWindow window;
    if (std::string error = window.Open({size, windowHeight, "Kestrel portraits", true, false, 4}); !error.empty()) {
        std::cerr << "kestrel portraits: " << error << "\n";
        return 1;
    }
    engine::Screen::SetSize(size, windowHeight);
    engine::sdl::WindowRenderer renderer;

    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    // The distance formula below uses half of this angle, 14 degrees, so the two must change
    // together.
    camera->SetFieldOfView(28);
    auto* key = engine::GameObject::Create("Key light")->AddComponent<engine::Light>();
    key->transform().SetForward(glm::normalize(engine::Vector3{-0.5f, -0.7f, 0.6f}));
    key->SetIntensity(1.1f);

    int written = 0, failed = 0;
    for (const Sitter& s : Sitters()) {
        // Compares the part after the slash: "Units/Melee 3" is matched as "Melee 3".
        if (!only.empty() && s.asset.substr(s.asset.find('/') + 1) != only) continue;
        engine::GameObject* original = engine::TemplateRegistry::Load(s.asset);
        if (!original) {
            std::cerr << "kestrel portraits: " << s.asset << " has no model\n";
            ++failed;
            continue;
        }
        // Turned half round so that the model's +z side points to -z, where the camera stands.
        engine::GameObject* sitter = engine::Instantiate(original, {0, 0, 0}, engine::math::Euler(0, 180, 0));
        eng.RunFrames(2);
        // Framed on the body's collider: the head and shoulders of a unit, the whole of a boss.
        engine::Vector3 centre{0, 1, 0};
        // Used when the model has no collider: a box 2 high standing on the ground. Extents are
        // half sizes, hence the doubling below.
        engine::Vector3 extent{0.6f, 1, 0.6f};
        if (auto* body = sitter->GetComponentInChildren<engine::Collider>()) {
            const auto bounds = body->bounds();
            centre = bounds.center();
            extent = bounds.extents();
        }
        // The whole figure with a little room, in the square's share of the view.
        const float height = std::max({extent.y * 2, extent.x * 2, extent.z * 2}) * 1.12f;
        const engine::Vector3 aim = centre;
        const float square = static_cast<float>(size) / static_cast<float>(windowHeight);
        // The square fills only part of the view's height, so the camera moves back by that share;
        // extent.z then measures from the body's front, not its centre. With the fallback box and
        // size 256, height is 2.24, square about 0.749 and the distance about 6.0 + 0.6 = 6.6.
        const float distance = height / (2 * std::tan(glm::radians(14.0f)) * square) + extent.z;
        const engine::Vector3 from = glm::normalize(engine::Vector3{0.35f, 0.3f, -1});
        cameraObject->transform().SetPosition(aim + from * distance);
        // Looking back along the same line it was moved out on keeps the aim point in the middle
        // of the picture.
        cameraObject->transform().SetForward(-from);
        camera->SetBackgroundColor(s.boss                                       ? engine::Color::FromHex(0x4A2A3A)
                                   : s.asset.find("Melee") != std::string::npos ? engine::Color::FromHex(0x7A4A3E)
                                                                                : engine::Color::FromHex(0x3E5A7A));
        renderer.Render(size, windowHeight);
        const std::filesystem::path file = engine::Resources::Root() / (s.avatar + ".png");
        // The error is not read here; if the folder is missing, the PNG write below fails and is
        // counted.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        const engine::sdl::FrameImage frame = engine::sdl::FrameImage::Capture(size, windowHeight);
        // For size 256 the window is 342 high, so 43 rows are left out above the square and 43
        // below.
        const int top = (windowHeight - size) / 2;
        // Four bytes a pixel and rows as wide as the square, so whole rows can be copied as one
        // block: 256 * 256 * 4 bytes, starting at 43 * 256 * 4.
        std::vector<uint8_t> portrait(frame.pixels().begin() + static_cast<std::ptrdiff_t>(top) * size * 4,
                                      frame.pixels().begin() + static_cast<std::ptrdiff_t>(top + size) * size * 4);
        // Opaque: the frame buffer's alpha is whatever the passes left there.
        for (size_t i = 3; i < portrait.size(); i += 4) portrait[i] = 255;
        if (!stbi_write_png(file.string().c_str(), size, size, 4, portrait.data(), size * 4)) {
            std::cerr << "kestrel portraits: cannot write " << file.string() << "\n";
            ++failed;
        } else {
            ++written;
        }
        // Removed at once, also after a failed write, so that this model does not stand in the
        // next picture.
        engine::DestroyImmediate(sitter);
    }
    std::cout << "kestrel portraits: wrote " << written << " portraits"
              << (failed ? ", " + std::to_string(failed) + " failed" : "") << "\n";
    // A single failure makes the exit status 1, though the portraits already written stay.
    return failed ? 1 : 0;
#endif
}

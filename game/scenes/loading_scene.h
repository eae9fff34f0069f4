#pragma once
// "Loading": a backdrop, the title, the progress bar `sliderBar` with `loadingText`
// below it, the consent popup `PopupGDPR` (hidden until asked for) and the
// `LoadingController` that drives them.
namespace Scenes {

inline constexpr const char* LOADING_SCENE = "Loading";

void BuildLoadingScene();

}  // namespace Scenes

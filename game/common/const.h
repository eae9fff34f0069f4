#pragma once
// Fixed names and sizes shared across the game. The screen size is the one value
// that changes: the main controller fits it to the device when it is created.
class CONST {
public:
    // Preference-store keys of the three player records.
    static constexpr const char* PLAYER_PREF_SAVE_GAME_DATA = "SaveGameData";
    static constexpr const char* PLAYER_PREF_SETTING_DATA = "SettingData";
    static constexpr const char* PLAYER_PREF_USER_DATA = "UserData";

    // Unit levels run from 0 to MAX_UNIT_LEVEL - 1.
    static constexpr int MAX_UNIT_LEVEL = 11;

    // Reference canvas of the UI.
    static constexpr int CANVAS_WIDTH = 1080;
    static constexpr int CANVAS_HEIGHT = 1920;
    static constexpr float CANVAS_SCALE = 0.01f;

    static constexpr const char* VERSION_NAME = "0.0";
    static constexpr int VERSION_CODE = 1;

    // Spacing of the placement grid's cells in world units.
    static constexpr float CELL_X = 1.0f;
    static constexpr float CELL_Z = 1.5f;

    // The fitted screen size; 0 until the main controller sets it. Kept per engine,
    // so each test's engine starts at 0.
    static int SCREEN_WIDTH();
    static int SCREEN_HEIGHT();
    static void SetSCREEN_WIDTH(int width);
    static void SetSCREEN_HEIGHT(int height);
};

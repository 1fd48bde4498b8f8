#pragma once
// The three player settings of the kit, 1 on and 0 off, shared by the whole process once read.
namespace VarnelKit {

struct SettingPreset {
    int IsSoundEnable = 0;
    int IsHapticEnable = 0;
    int IsMusicEnable = 0;
};

} // namespace VarnelKit

// The files the instrument reads and writes in the host process's current folder, named once for
// the gauge and every program around it.
#pragma once

namespace kolvex {

// The turnpoint file, read at every switch-on.
inline constexpr const char* kTurnpointFileName = "KOL-VEX.dat";

// The companion files, rewritten on every frame (navigation/companion_files.h gives their lines).
inline constexpr const char* kMaxFileName = "KOLVEX.MAX";
inline constexpr const char* kTargetFileName = "KOLVEX.TGT";

}  // namespace kolvex

#pragma once

// The environment that carries the machine from a host to its modules: the
// descriptors of the machine's shared memory, of the key pipe and of the
// frame pipe, inherited across exec.
namespace plot {

inline constexpr const char* kMachineFdVariable = "PLOT_MACHINE_FD";
inline constexpr const char* kKeyFdVariable = "PLOT_KEY_FD";
inline constexpr const char* kFrameFdVariable = "PLOT_FRAME_FD";

}  // namespace plot

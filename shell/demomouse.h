#pragma once

#include <QString>

class VirtualMouse;

// Sets up the virtual mouse of `--demo` from the environment, the same way for the window and
// for the command line, so tests can watch and break it from outside the process:
//   Q7_WIRE_LOG       file the mouse appends what it takes to (see VirtualMouse::setWireLog)
//   Q7_VIRTUAL_FAULTS comma-separated faults: "absent", "write-errors", "stall-reads",
//                     "unplug-after=N" (transfers), "latency=MS"
namespace DemoMouse
{
// False, with the unknown entry in *error, when Q7_VIRTUAL_FAULTS names something else.
bool configure(VirtualMouse& mouse, QString* error = nullptr);
} // namespace DemoMouse

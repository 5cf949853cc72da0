#pragma once

// A process that goes on after the command that started it has ended, such
// as one that keeps a clipboard alive.

namespace sorviken::desktop {

// Leaves this process's session and pipes, so that whoever ran the command,
// a shell or a test reading its output, does not wait for what goes on.
void detachFromCaller();

} // namespace sorviken::desktop

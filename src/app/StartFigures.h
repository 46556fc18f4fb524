#pragma once

// What a start has taken by its first frame, for the bench: the program writes it on its
// standard output, one "name value" line each, before its "first frame" line. Plain C++ and
// Linux's /proc: the bench's yardstick window says the same of itself.
namespace StartFigures {

// The shared objects loaded in the process, the modules it loaded since its start among them;
// the program itself and the kernel's virtual object are not counted.
int loadedLibraries();

// How long the main thread (the process's first thread) has been runnable but waiting for a core
// since it began, from its scheduler statistics; 0 when the kernel keeps none.
double mainThreadWaitMs();

// "libraries <n>" and "main wait ms <ms>" on standard output.
void say();

} // namespace StartFigures

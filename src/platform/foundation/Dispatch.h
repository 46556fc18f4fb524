#pragma once

#include <QObject>
#include <functional>

namespace ns {

// Main-queue and global-queue blocks. `main` always runs the block later on the main thread,
// never inside the call, even when called on the main thread; the block, and all it holds, is
// destroyed there once it has run, whichever thread gave it.
class Dispatch {
public:
    static void main(std::function<void()> block);
    // Runs the block later on the main thread unless `context` was destroyed first.
    static void main(QObject* context, std::function<void()> block);
    // Main thread. Runs the block later on the main thread, behind the windows' pending
    // repaints: a window asked to repaint before the call paints first, and what its paint
    // gives main() runs before the block.
    static void mainAfterPaint(std::function<void()> block);
    // Runs the block on a worker thread, on another core than the giver's while there is one.
    static void global(std::function<void()> block);
    // Runs the block at once on a new thread of its own, also on another core than the giver's
    // while there is one: the thread begins there, rather than waiting on the giver's core for
    // the giver to give way. A pooled worker first sets up an event loop it never uses for such a
    // block, which costs a start's first work (given before the application object exists) a
    // millisecond or two. The process waits for the thread when it exits.
    static void newThread(std::function<void()> block);
    // Runs the block on a worker thread after every block given here before it has run: one
    // at a time, in the order given.
    static void serial(std::function<void()> block);
    // Runs the block on the same worker, one at a time, in the order given among themselves,
    // but only while no block given to serial() waits: work that may come late (a picture's
    // decoding) never holds up the ordered blocks (a request's sealing). waitForSerial() does
    // not wait for it.
    static void serialWhenFree(std::function<void()> block);
    // While set, the blocks given to serialWhenFree() go ahead of those given to serial(), each
    // still between two of them: before a start's first frame, the pictures its screen names
    // are painted in that frame, and the start's libraries and requests serve what comes after
    // it. Any thread.
    static void setWhenFreeFirst(bool first);
    // Blocks the calling thread until every block given to serial() before the call has run.
    // Never from a serial block.
    static void waitForSerial();
    // Runs the block on the main thread after `seconds`; dropped when `context` dies first.
    static void after(double seconds, QObject* context, std::function<void()> block);
    static bool isMainThread();
};

} // namespace ns

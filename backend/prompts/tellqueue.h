#pragma once

#include <functional>

// The boxes that tell the user what happened (a file not saved, a file refused, a macro cut
// to fit the mouse): each shown once, in the order told, and only at a moment when a box
// stands in the middle of nothing. Not while an operation is held open (a call from the
// documents, which may run the event loop while it waits for the mouse or for the user):
// what is told then waits for its end. And not on top of another box of the queue: the next
// one follows when it is closed. Window's thread only.
namespace TellQueue
{

// An operation is under way; what is told meanwhile waits.
void hold();
// The operation has ended. At the last release, when the operation told something itself
// (tell()), what waits is shown before this returns, in the order told; otherwise it is
// shown from the event loop, once the code that called the operation has returned.
void release();
bool held();

// Run by tell() before it takes its box: lets outcomes that already happened elsewhere (a
// write that failed on the writer's thread) be told first, so boxes come in the order of
// what they tell. Empty: none.
void setCatchUp(std::function<void()> catchUp);

// Shows `show` (a function that opens one box) now, when nothing is held or shown; else in
// turn, once the operation or the box has ended. For the end of an operation, where a box
// is safe.
void tell(std::function<void()> show);
// The same, but never now: from the event loop once it runs with nothing held, or before
// what the operation under way tells at its end. For code that fails in the middle of
// something (a write whose outcome arrives while the event loop runs inside a device
// exchange).
void tellLater(std::function<void()> show);

} // namespace TellQueue

#pragma once

// How the view host's slots open their document call (myQQuickView::DocumentCall), by what
// the slot does. Used inside the slots of myQQuickView only.

// A slot that changes something or asks the user, with a result: a call that arrives while
// another runs is refused with `result` (its failure result).
#define Q7_CALL_OR_REFUSE(result)                                                                  \
    const myQQuickView::DocumentCall documentCall(this, __func__);                                 \
    if (documentCall.refused())                                                                    \
    return result

// A slot that changes something, without a result: a call that arrives while another runs
// runs once that one has ended. `call` repeats the slot's call with its arguments.
#define Q7_CALL_OR_LATER(call)                                                                     \
    const myQQuickView::DocumentCall documentCall(this, __func__);                                 \
    if (documentCall.nested()) {                                                                   \
        runLater(__func__, [=] { call; });                                                         \
        return;                                                                                    \
    }

// A read that may run the event loop (it waits for the mouse): it is never refused, and the
// calls that arrive while it runs wait for its end. The user's clicks and keys meanwhile are
// handled after it: a page made in the background reads the mouse, and a click then (say, on
// "add a macro") would otherwise reach a slot that must refuse it, and be lost.
#define Q7_READ_CALL()                                                                             \
    const myQQuickView::DocumentCall documentCall(this, __func__,                                  \
                                                  myQQuickView::DocumentCall::HoldsInput)

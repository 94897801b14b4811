#pragma once
// The stand-in adapter's hand for tests: something happens to the
// simulated organizer in the middle of a run, as to a device that is
// switched off or whose cable is pulled. The link never calls this; a test
// opens the adapter library itself (the same instance the link loads) and
// looks it up by name.
extern "C" {

// The organizer goes on as usual; the test only hears of the moment.
inline constexpr int kQlaSimTell = 0;
// The organizer goes silent: nothing more comes, and a send is never done.
inline constexpr int kQlaSimHold = 1;
// The organizer is gone: the line reports a fault (0x8100).
inline constexpr int kQlaSimGone = 2;

typedef void (*QlaSimReached)(void* context);

// From the next open on, once the organizer has let `blocks` blocks go
// over the line (sent by it in a backup, taken by it in a restore), at the
// next block it does what `what` says and calls reached(context) on the
// caller's thread, inside the call that met that moment. This happens once;
// the runs after go on as usual. A negative count takes it away before.
void qlaSimAfter(int blocks, int what, QlaSimReached reached, void* context);
}

/*
 * Passes draining of the UI thread's message queue to the platform operations.
 */
#include "discovery/drain_messages.h"

namespace velmora {

void DrainMessages(WindowsOps& ops) { ops.DrainMessages(); }

}  // namespace velmora

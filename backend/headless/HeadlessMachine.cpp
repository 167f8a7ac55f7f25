/*
 * Hands the link to the trace, so nothing is opened.
 */
#include "backend/headless/HeadlessMachine.h"

#include "platform/log/Trace.h"

namespace backend {

void HeadlessMachine::openUrl(std::string_view url) { engine::Trace::emit("url", "url", url); }

}  // namespace backend

/*
 * On POSIX the opener program is the sink itself, or `false` for a broken handler; nothing is
 * registered, so there is nothing to undo.
 */
#include "../UrlHandler.h"

namespace Quilo::testing {

UrlHandler::UrlHandler(Kind kind)
    : opener_(kind == kNotes ? ZUBBOS_URL_SINK : "false"), sink_(ZUBBOS_URL_SINK) {}

UrlHandler::~UrlHandler() = default;

} // namespace Quilo::testing

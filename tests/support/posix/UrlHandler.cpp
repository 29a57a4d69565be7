#include "../UrlHandler.h"

namespace Quilo::testing {

UrlHandler::UrlHandler(Kind kind) : opener_(kind == kNotes ? ZUBBOS_URL_SINK : "false") {}

UrlHandler::~UrlHandler() = default;

} // namespace Quilo::testing

/*
 * Hands the program each new engine page, built on the caller's parent and events.
 */
#include "WebEnginePlugin.h"

#include "EnginePage.h"

namespace webengine {

web::WebEnginePage* WebEnginePlugin::createPage(QWidget* parent, web::WebPageEvents* events) {
    return new EnginePage(parent, events);
}

} // namespace webengine

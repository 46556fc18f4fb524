#pragma once

#include "platform/web/WebEngineInterface.h"

#include <QObject>

namespace webengine {

// The plugin's root object: the only way into the engine for the program.
class WebEnginePlugin : public QObject, public web::WebEngineProvider {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID POLLMINT_WEB_ENGINE_PROVIDER_IID)
    Q_INTERFACES(web::WebEngineProvider)
public:
    web::WebEnginePage* createPage(QWidget* parent, web::WebPageEvents* events) override;
};

} // namespace webengine

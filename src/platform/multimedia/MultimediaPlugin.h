#pragma once

#include "platform/media/MultimediaInterface.h"

#include <QObject>

namespace multimedia {

// The plugin's root object: the only way into Qt Multimedia for the program.
class MultimediaPlugin : public QObject, public media::MultimediaProvider {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID POLLMINT_MULTIMEDIA_PROVIDER_IID)
    Q_INTERFACES(media::MultimediaProvider)
public:
    bool hasCamera() const override;
    media::CameraDevice* createCamera(media::CameraEvents* events) override;
};

} // namespace multimedia

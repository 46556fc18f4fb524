/*
 * Answers from the system's default video input, looked up afresh on each call.
 */
#include "platform/multimedia/MultimediaPlugin.h"

#include "platform/multimedia/QtCamera.h"

#include <QMediaDevices>

namespace multimedia {

bool MultimediaPlugin::hasCamera() const {
    return !QMediaDevices::defaultVideoInput().isNull();
}

media::CameraDevice* MultimediaPlugin::createCamera(media::CameraEvents* events) {
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    // Without a default input the answer is null.
    if (device.isNull())
        return nullptr;
    return new QtCamera(device, events);
}

} // namespace multimedia

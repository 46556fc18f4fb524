#pragma once

#include "platform/services/CallRecorder.h"

#include <QString>
#include <memory>

namespace svc {

// Hands a telephone number to the system, which offers the call. Main thread only.
class Telephone {
public:
    virtual ~Telephone() = default;

    // The installed telephone; the desktop's "tel:" handler until another is installed.
    static Telephone& shared();
    // Replaces the process-wide telephone; nullptr makes a fresh default on next use.
    static void install(std::shared_ptr<Telephone> telephone);

    // Asks the system to call the number; nothing is added to any view.
    virtual void call(const QString& number) = 0;
    // The "tel:" address of a number (spaces and dashes dropped).
    static QString telUrl(const QString& number);
};

// Opens the "tel:" address with the desktop's handler.
class SystemTelephone : public Telephone {
public:
    void call(const QString& number) override;
};

// Records each number it was asked to call ("call" with the "tel:" address) and calls nobody.
class RecordingTelephone : public Telephone, public CallRecorder {
public:
    void call(const QString& number) override { record(QStringLiteral("call"), {telUrl(number)}); }
};

} // namespace svc

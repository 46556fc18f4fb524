/*
 * Gives Telephone its process-wide instance through a ServiceSlot defaulting to SystemTelephone,
 * builds "tel:" addresses, and opens them with the desktop's handler.
 */
#include "platform/services/Telephone.h"

#include "platform/services/ServiceSlot.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

namespace svc {

using TelephoneSlot = ServiceSlot<Telephone, SystemTelephone>;

Telephone& Telephone::shared() {
    return TelephoneSlot::shared();
}

void Telephone::install(std::shared_ptr<Telephone> telephone) {
    TelephoneSlot::install(std::move(telephone));
}

QString Telephone::telUrl(const QString& number) {
    QString digits = number;
    // "010 1234-5678" becomes "tel:01012345678"; other characters such as "+" or parentheses stay.
    digits.remove(QRegularExpression(QStringLiteral("[\\s-]")));
    return QStringLiteral("tel:") + digits;
}

void SystemTelephone::call(const QString& number) {
    QDesktopServices::openUrl(QUrl(telUrl(number)));
}

} // namespace svc

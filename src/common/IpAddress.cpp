#include "common/IpAddress.h"

#include "common/TextUtil.h"

namespace lf {

bool Split_IP_Address(const QString &address, QString &ip1, QString &ip2, QString &ip3,
                      QString &ip4) {
    QString *const parts[4] = {&ip1, &ip2, &ip3, &ip4};
    for (QString *part : parts)
        part->clear();

    QString rest = trimControl(address);
    for (int i = 0; i < 3; ++i) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0)
            return false;
        *parts[i] = trimControl(rest.left(dot));
        rest = trimControl(rest.mid(dot + 1));
    }
    // The fourth part is whatever is left, dots included: "1.2.3.4.5" fails
    // because "4.5" is not a whole number.
    ip4 = rest;

    bool valid = true;
    for (const QString *part : parts) {
        // Not a whole number counts as out of range.
        const int value = decimalOr(*part, 1000);
        valid = valid && value >= 0 && value <= 255;
    }
    return valid;
}

} // namespace lf

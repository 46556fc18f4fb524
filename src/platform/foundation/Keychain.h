#pragma once

#include <QByteArray>
#include <QString>

namespace ns {

// Generic-password items kept in one owner-only file outside the data root, so they outlive a
// reinstall (a wiped data root). Status codes follow the platform's keychain.
class Keychain {
public:
    enum Status : long { Success = 0, ItemNotFound = -25300, DuplicateItem = -25299, IOError = -36 };

    struct Item {
        QString description;
        QByteArray generic;
        QString account;
        QString label;
        QString accessGroup;
        QByteArray data;
    };

    // Items match on description, generic attribute and access group; `caseInsensitive`
    // compares the description and generic attribute without regard to case.
    static Status find(const Item& query, QByteArray* data, bool caseInsensitive = false);
    static Status add(const Item& item);
    static Status update(const Item& query, const QByteArray& data);
};

} // namespace ns

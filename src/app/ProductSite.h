#pragma once

#include <QString>
#include <QUrl>

// The product's web pages. The host is a reserved placeholder until the
// product has a site of its own; it must never name a domain we do not control.
namespace product {

inline const QString kSite = QStringLiteral("https://www.velotamix.example");

inline QUrl updatePage() {
    return QUrl(kSite + QStringLiteral("/velotam/freeupdate/"));
}
inline QUrl helpPage() {
    return QUrl(kSite + QStringLiteral("/help.php"));
}

} // namespace product

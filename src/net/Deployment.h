#pragma once

#include <QString>

// Where the service lives. Each value is a setting (settings file or POLLMINT_* environment
// variable); the defaults point at the sandbox on 127.0.0.1.
class Deployment {
public:
    static QString serverRoot();       // application server, ends with "/"
    static QString staticHost();       // object store (uploads, full photos and videos)
    static QString imageHost();        // resized pictures
    static QString webHost();          // web site pages
    static QString desktopLoginHost(); // shown in the questionnaire tab's PC tips
    static QString keychainAccessGroup();
    // Shown as written (with its dashes); the telephone dials the digits.
    static QString customerServiceNumber(); // called from the exchange history and feedback
    static QString customerServiceEmail();  // shown on the feedback page
};

// HOME, and so the documents folder that LCD captures go to, in a temporary folder for the
// life of the object; the previous values come back afterwards.
#pragma once

#include <QByteArray>
#include <string>

#include "tests/support/temp_folder.h"

class CTemporaryHome {
public:
    CTemporaryHome() : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", m_folder.Path().c_str());
        qputenv("XDG_CONFIG_HOME", m_folder.Path(".config").c_str());
    }
    ~CTemporaryHome() {
        qputenv("HOME", m_home);
        if (m_config.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_config);
    }
    CTemporaryHome(const CTemporaryHome&) = delete;
    CTemporaryHome& operator=(const CTemporaryHome&) = delete;

    std::string CaptureFolder() const { return m_folder.Path("Documents/CalcDispImage/"); }

private:
    QByteArray m_home, m_config;
    CTempFolder m_folder;
};

#pragma once

#include <QByteArray>
#include <utility>

// The optional key of a table file's body: each body byte is combined by
// exclusive-or with the next key byte, the key starting over after its last
// byte. One stream runs across the whole body, cells and separators alike,
// so a fresh BodyKey is needed for every save and every load.
class BodyKey {
public:
    explicit BodyKey(QByteArray key) : m_key(std::move(key)) {}

    // The same call keys a plain byte and unkeys a stored one.
    char apply(char byte) {
        if (m_key.isEmpty()) {
            return byte;
        }
        const char keyByte = m_key.at(m_position);
        m_position = (m_position + 1) % m_key.size();
        return static_cast<char>(byte ^ keyByte);
    }

private:
    QByteArray m_key;
    qsizetype m_position = 0;
};

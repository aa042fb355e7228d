#pragma once

#include <QByteArray>

// Sets an environment variable the user has not set, for as long as the
// object lives, and unsets it again afterwards: Qt reads some settings only
// from the environment, and programs started later (a reminder's program)
// must not inherit what was meant for this one.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* variable, const QByteArray& value) : name(variable) {
        if (qEnvironmentVariableIsSet(variable))
            return;
        qputenv(variable, value);
        ownsValue = true;
    }
    ~ScopedEnvironmentVariable() {
        if (ownsValue)
            qunsetenv(name);
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    const char* name;
    bool ownsValue = false;
};

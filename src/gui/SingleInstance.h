#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

namespace varo {

// One program per history: the first program on a data folder holds a lock file in it and
// listens for later starts; a later start finds the lock taken and asks the first program to
// bring its window to the front. The lock of a program that was killed is taken over.
class SingleInstance : public QObject {
  public:
    // dataFolder ends in '/'.
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this program holds the lock, or when no lock can be made there at all (a
    // folder it may not write): then nothing is shared that could be mixed.
    bool isFirst() const { return first_; }

    // In the first program: runs when a later start asks for the window.
    void onActivation(std::function<void()> activate);

    // In a later start: asks the first program to show its window; false when it could not
    // be reached.
    bool activateFirst() const;

  private:
    QString serverName_;
    QLockFile lock_;
    bool first_ = false;
    QLocalServer* server_ = nullptr;
    std::function<void()> activate_;
};

}  // namespace varo

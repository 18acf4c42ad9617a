/*
 * Reads, writes and deletes passwords in the desktop keyring. Each call runs one QtKeychain job
 * and blocks in a local event loop until the job finishes; each user's entry is keyed under a
 * fixed prefix.
 */
#include "ui/grid/QtKeychainPasswordKeyring.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

const QString kService = QStringLiteral("Editor");

QString keyOf(const QString& user)
{
    return QStringLiteral("GridSystem/") + user;
}

// Runs the job to its end; the keyring answers through the event loop.
bool runJob(QKeychain::Job& job)
{
    // The job lives on the caller's stack, so it must not delete itself.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    // The flag is checked because the job may end inside start; exec would then wait for a quit
    // that never comes.
    if (!finished)
        loop.exec();
    return job.error() == QKeychain::NoError;
}

} // namespace

std::optional<QString> QtKeychainPasswordKeyring::readPassword(const QString& user)
{
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(keyOf(user));
    if (!runJob(job))
        return std::nullopt;
    return job.textData();
}

bool QtKeychainPasswordKeyring::writePassword(const QString& user, const QString& password)
{
    QKeychain::WritePasswordJob job(kService);
    job.setKey(keyOf(user));
    job.setTextData(password);
    return runJob(job);
}

void QtKeychainPasswordKeyring::removePassword(const QString& user)
{
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(keyOf(user));
    runJob(job);
}

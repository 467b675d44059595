#pragma once

// A batch of configurations from one template: each planned row written into
// a temporary folder beside its target, checked as the windows check on OK,
// compiled, and only then renamed into place; afterwards, when asked, each
// device updated.

#include "batch/BatchPlan.h"
#include "common/Result.h"
#include "platform/UnsyncedFiles.h"
#include "update/UpdaterFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lf {

class Clock;
class Pinger;
class ProgramStarter;
class StringTable;

// The template's two project files as read once; the template folder itself is
// only ever read.
struct BatchTemplate {
    QString folder;
    // ParGen.xml, or the default parameters when the template has none.
    QByteArray parameterFile;
    // LoRaWAN_SetAccess.xml; nothing when the template has none.
    std::optional<QByteArray> ruleFile;
};

// Fails with the path and the reason when a project file of the template
// cannot be read or is not well-formed XML.
Result<BatchTemplate> loadBatchTemplate(const QString &templateFolder);

struct BatchRowOutcome {
    enum class Stage {
        // The name is refused as Step 1 refuses it.
        Refused,
        // The values fail the checks of the parameter or rule window, or the
        // payload check of the compile.
        Faults,
        // A file or folder could not be written.
        NotWritten,
        // The configuration folder is in place, compiled.
        Created,
    };
    enum class Update {
        NotAsked,
        // The row has no device_ip.
        NoAddress,
        // Not tried: an earlier update failed and the batch stopped updating.
        Stopped,
        // Not tried: an updater started before still runs, so the batch
        // stopped updating, --keep-going or not (updateMessage says so).
        UpdaterBusy,
        Failed,
        Updated,
        // The device was updated, but update.log was not written
        // (updateMessage says why); the updating goes on.
        UpdatedNotRecorded,
    };
    int row = 0;
    QString name;
    Stage stage = Stage::NotWritten;
    // Why the row was not created: the messages in their order.
    QStringList faults;
    QString folder; // Created: the configuration folder
    Update update = Update::NotAsked;
    QString updateMessage; // the updater's outcome or why it failed
    int stoppedBy = 0;     // Stopped: the row whose update failed

    bool failed() const {
        return stage != Stage::Created || update == Update::Failed ||
               update == Update::UpdaterBusy || update == Update::UpdatedNotRecorded;
    }
};

// Creates every row of plan under projectsFolder, in order. A row that fails
// leaves no folder and never stops the others. The rows are built, unsynced,
// in one work folder beside their targets; then what was written is synced
// at once (by sync), the rows are renamed into place and the folder holding
// them is synced: only then are they Created. A failed sync fails every row
// that waited for it. Without sync nothing is synced (for measuring what the
// syncs cost).
QList<BatchRowOutcome>
createBatchConfigurations(const BatchPlan &plan, const BatchTemplate &templateFiles,
                          const QString &projectsFolder, const StringTable &strings,
                          std::optional<SyncMethod> sync = SyncMethod::FileSystem);

struct BatchUpdateSettings {
    QString applicationFolder;
    QString masterFolder;
    UpdateOption option = UpdateOption::FirmwareAndConfiguration;
    bool readBack = true;
    // Go on after a failed update; otherwise the rows after it are Stopped.
    // An updater that still runs when the next update would start stops the
    // updating either way.
    bool keepGoing = false;
};

// Updates, in order, every created row that has a device_ip. progress gets
// the row number and each progress line.
void updateBatchDevices(QList<BatchRowOutcome> &outcomes, const BatchPlan &plan,
                        const BatchUpdateSettings &settings, Pinger &pinger, Clock &clock,
                        ProgramStarter &starter, const StringTable &strings,
                        const std::function<void(int row, const QString &)> &progress = {});

} // namespace lf

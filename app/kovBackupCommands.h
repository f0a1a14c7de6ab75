// kovBackupCommands: the statistics backup commands. Backup: the save panel names a folder that
// receives every player's files. Restore: the backup folder (or one of its players' folders)
// chosen with the folder panel; every file of it is read before any player's file is replaced.
#pragma once

namespace kovBackupCommands {

void Backup();
void Restore();

} // namespace kovBackupCommands

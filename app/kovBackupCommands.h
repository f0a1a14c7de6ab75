// kovBackupCommands: the statistics backup commands. Backup: the save panel names a folder that
// receives every player's files. Restore: a folder (or a file in it, or in one of its players'
// folders) chosen with the open panel.
#pragma once

namespace kovBackupCommands {

void Backup();
void Restore();

} // namespace kovBackupCommands

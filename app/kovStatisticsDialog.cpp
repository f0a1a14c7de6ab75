#include "app/kovStatisticsDialog.h"

void kovStatisticsDialog::Show() { Run("StatisticsDialog"); }

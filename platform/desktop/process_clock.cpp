/*
 * Finds the process's age by reading its start tick from the kernel's stat line, turning it into
 * seconds since boot and subtracting that from the boot-time clock.
 */
#include "platform/desktop/process_clock.h"

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace desktop {

long MillisecondsSinceStart() {
  std::ifstream file("/proc/self/stat");
  std::string stat;
  if (!std::getline(file, stat)) return -1;
  // Fields after the command name, which may hold spaces: state is field 3, start time field 22.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  // n is the number of the field about to be read, so the loop eats fields 3 to 21 and leaves 22
  // next.
  for (int n = 3; n < 22 && fields >> field;) ++n;
  unsigned long long startTicks = 0;
  if (!(fields >> startTicks)) return -1;
  timespec now{};
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  // 12345 ticks at 100 a second are 123.45 s after boot.
  const double started = static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
  const double elapsed = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - started;
  return static_cast<long>(elapsed * 1000.0);
}

}  // namespace desktop

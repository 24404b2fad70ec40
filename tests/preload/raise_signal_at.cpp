// Preloaded by the end-to-end tests into a run of the program: raises the
// signal VORPEX_TEST_SIGNAL (its number) once, from inside the first call the
// program's main thread makes to the library function VORPEX_TEST_SIGNAL_AT,
// as a user's Ctrl-C landing at that moment would. The call then goes on to
// the real function.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
std::atomic<bool> raised{false};

void RaiseAt(const char* function)
{
	const char* at = std::getenv("VORPEX_TEST_SIGNAL_AT");
	const char* signal = std::getenv("VORPEX_TEST_SIGNAL");
	if (at == nullptr || signal == nullptr || std::strcmp(at, function) != 0)
		return;
	if (syscall(SYS_gettid) != getpid() || raised.exchange(true))
		return;
	std::raise(std::atoi(signal));
}

template <typename Function>
Function Next(const char* name)
{
	return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
}  // namespace

// zlib's checksum, which libzip calls while it writes the archive.
extern "C" unsigned long crc32(unsigned long crc, const unsigned char* bytes, unsigned int length)
{
	RaiseAt("crc32");
	static const auto next = Next<unsigned long (*)(unsigned long, const unsigned char*, unsigned int)>("crc32");
	return next(crc, bytes, length);
}

// libzip opens its temporary file beside the archive with it, for writing;
// an existing archive it reads is opened the same way, read-only, and does
// not count.
extern "C" FILE* fdopen(int fd, const char* mode)
{
	if (std::strchr(mode, '+') != nullptr || std::strchr(mode, 'w') != nullptr)
		RaiseAt("fdopen");
	static const auto next = Next<FILE* (*)(int, const char*)>("fdopen");
	return next(fd, mode);
}

// The program that bench_runner starts: sleeps the milliseconds it is given, then writes the
// monotonic time (in ms) to the file it is given and exits at once.
//
//   bench_runner_child FILE MS
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    ::usleep(useconds_t(std::atoi(argv[2])) * 1000u);
    std::FILE *out = std::fopen(argv[1], "w");
    if (!out)
        return 1;
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::fprintf(out, "%.6f\n", double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6);
    std::fclose(out);
    return 0;
}

// satwarden: checks the branch-free saturation kernels against their branching references at every
// sample value, and reports each disagreement as one line. Takes no input; the exit status is always 0.
#ifndef __wasi__
#include <csignal>
#endif
#include <cstdio>

#include "check.hpp"

int main()
{
#ifdef SIGPIPE
    // A reader that has gone away must not end the run with another status: the writes then fail and
    // are ignored, as on Windows, which has no such signal.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    print_banner(stdout);
    run_pass<less0_pass>(stdout);
    run_pass<great255_pass>(stdout);
    run_pass<saturation_pass>(stdout);
    return 0;
}

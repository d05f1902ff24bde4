// markup/base/Inlining.h
// Hints to the compiler for the parse loop and its like.
#ifndef ZARVO_MARKUP_BASE_INLINING_H
#define ZARVO_MARKUP_BASE_INLINING_H

// ZARVO_RARE_PATH keeps a rare path out of the parse loop, whose locals
// then stay in registers;
// ZARVO_HOT_INLINE keeps a step of it inside, where a compiler would
// leave it out of line for its size.
#if defined(_MSC_VER) && !defined(__clang__)
#define ZARVO_RARE_PATH __declspec(noinline)
#define ZARVO_HOT_INLINE
#else
#define ZARVO_RARE_PATH __attribute__((noinline))
#define ZARVO_HOT_INLINE __attribute__((always_inline))
#endif

#endif  // ZARVO_MARKUP_BASE_INLINING_H

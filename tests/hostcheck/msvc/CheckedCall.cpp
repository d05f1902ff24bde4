// tests/hostcheck/msvc/CheckedCall.cpp
// CallChecked: calls a slot the way an MSVC-built caller does, with a known
// value in every register the callee must give back unchanged, and records
// which ones it did not and where it left the stack pointer. The stub is
// written in assembly because compiled code would itself save and restore
// those registers around the call and so hide a callee that clobbers them.
#include "tests/hostcheck/msvc/HostRuntime.h"

#if defined(_WIN64)
static_assert(offsetof(CheckedCall, Arguments) == 8 &&
                  offsetof(CheckedCall, Answer) == 40 &&
                  offsetof(CheckedCall, StackMoved) == 48 &&
                  offsetof(CheckedCall, Changed) == 56,
              "the offsets the stub uses");

const char* const PreservedRegisterNames[] = {
    "rbx",   "rbp",   "rdi",   "rsi",   "r12",           "r13",   "r14",
    "r15",   "xmm6",  "xmm7",  "xmm8",  "xmm9",          "xmm10", "xmm11",
    "xmm12", "xmm13", "xmm14", "xmm15", "direction flag"};

// Microsoft x64: the interface pointer and three arguments in RCX, RDX, R8
// and R9, 32 bytes of home space above the return address, the stack
// aligned to 16 bytes at the call; RBX, RBP, RDI, RSI, R12-R15 and
// XMM6-XMM15 preserved, the direction flag clear on return.
//
// Frame below the eight pushes: [rsp+0, 32) home space of the callee,
// [rsp+32, 192) the caller's XMM6-XMM15. The call and the stack pointer
// are kept in static storage, so that the stub finds its frame again
// whatever the callee did to RSP.
__asm__(
    ".data\n"
    ".p2align 4\n"
    "CheckedCallSentinels:\n"
    "  .quad 0x6a6a6a6a06060606, 0x6b6b6b6b16161616\n"
    "  .quad 0x7a7a7a7a07070707, 0x7b7b7b7b17171717\n"
    "  .quad 0x8a8a8a8a08080808, 0x8b8b8b8b18181818\n"
    "  .quad 0x9a9a9a9a09090909, 0x9b9b9b9b19191919\n"
    "  .quad 0xaaaaaaaa0a0a0a0a, 0xabababab1a1a1a1a\n"
    "  .quad 0xbabababa0b0b0b0b, 0xbbbbbbbb1b1b1b1b\n"
    "  .quad 0xcacacaca0c0c0c0c, 0xcbcbcbcb1c1c1c1c\n"
    "  .quad 0xdadadada0d0d0d0d, 0xdbdbdbdb1d1d1d1d\n"
    "  .quad 0xeaeaeaea0e0e0e0e, 0xebebebeb1e1e1e1e\n"
    "  .quad 0xfafafafa0f0f0f0f, 0xfbfbfbfb1f1f1f1f\n"
    "CheckedCallRecord: .quad 0\n"
    "CheckedCallStack: .quad 0\n"
    ".text\n"
    ".globl CallChecked\n"
    "CallChecked:\n"
    "  pushq %rbx\n  pushq %rbp\n  pushq %rdi\n  pushq %rsi\n"
    "  pushq %r12\n  pushq %r13\n  pushq %r14\n  pushq %r15\n"
    "  subq $200, %rsp\n"  // 8 + 64 + 200 = 272: aligned to 16
    "  movdqu %xmm6, 32(%rsp)\n  movdqu %xmm7, 48(%rsp)\n"
    "  movdqu %xmm8, 64(%rsp)\n  movdqu %xmm9, 80(%rsp)\n"
    "  movdqu %xmm10, 96(%rsp)\n  movdqu %xmm11, 112(%rsp)\n"
    "  movdqu %xmm12, 128(%rsp)\n  movdqu %xmm13, 144(%rsp)\n"
    "  movdqu %xmm14, 160(%rsp)\n  movdqu %xmm15, 176(%rsp)\n"
    "  movq %rcx, CheckedCallRecord(%rip)\n"
    "  movq %rsp, CheckedCallStack(%rip)\n"
    "  leaq CheckedCallSentinels(%rip), %rax\n"
    "  movdqa 0(%rax), %xmm6\n  movdqa 16(%rax), %xmm7\n"
    "  movdqa 32(%rax), %xmm8\n  movdqa 48(%rax), %xmm9\n"
    "  movdqa 64(%rax), %xmm10\n  movdqa 80(%rax), %xmm11\n"
    "  movdqa 96(%rax), %xmm12\n  movdqa 112(%rax), %xmm13\n"
    "  movdqa 128(%rax), %xmm14\n  movdqa 144(%rax), %xmm15\n"
    "  movq %rcx, %r10\n"
    "  movq 0(%r10), %rax\n"
    "  movq 8(%r10), %rcx\n  movq 16(%r10), %rdx\n"
    "  movq 24(%r10), %r8\n  movq 32(%r10), %r9\n"
    "  movabsq $0x0b0b0b0b0b0b0b01, %rbx\n"
    "  movabsq $0x0b0b0b0b0b0b0b02, %rbp\n"
    "  movabsq $0x0b0b0b0b0b0b0b03, %rdi\n"
    "  movabsq $0x0b0b0b0b0b0b0b04, %rsi\n"
    "  movabsq $0x0b0b0b0b0b0b0b05, %r12\n"
    "  movabsq $0x0b0b0b0b0b0b0b06, %r13\n"
    "  movabsq $0x0b0b0b0b0b0b0b07, %r14\n"
    "  movabsq $0x0b0b0b0b0b0b0b08, %r15\n"
    "  callq *%rax\n"
    "  movq %rsp, %r11\n"
    "  subq CheckedCallStack(%rip), %r11\n"
    "  movq CheckedCallStack(%rip), %rsp\n"
    "  movq CheckedCallRecord(%rip), %r10\n"
    "  movq %rax, 40(%r10)\n"
    "  movq %r11, 48(%r10)\n"
    "  xorl %r11d, %r11d\n"
    "  movabsq $0x0b0b0b0b0b0b0b01, %rax\n  cmpq %rax, %rbx\n"
    "  je 1f\n  orl $0x1, %r11d\n1:\n"
    "  movabsq $0x0b0b0b0b0b0b0b02, %rax\n  cmpq %rax, %rbp\n"
    "  je 1f\n  orl $0x2, %r11d\n1:\n"
    "  movabsq $0x0b0b0b0b0b0b0b03, %rax\n  cmpq %rax, %rdi\n"
    "  je 1f\n  orl $0x4, %r11d\n1:\n"
    "  movabsq $0x0b0b0b0b0b0b0b04, %rax\n  cmpq %rax, %rsi\n"
    "  je 1f\n  orl $0x8, %r11d\n1:\n"
    "  movabsq $0x0b0b0b0b0b0b0b05, %rax\n  cmpq %rax, %r12\n"
    "  je 1f\n  orl $0x10, %r11d\n1:\n"
    "  movabsq $0x0b0b0b0b0b0b0b06, %rax\n  cmpq %rax, %r13\n"
    "  je 1f\n  orl $0x20, %r11d\n1:\n"
    "  movabsq $0x0b0b0b0b0b0b0b07, %rax\n  cmpq %rax, %r14\n"
    "  je 1f\n  orl $0x40, %r11d\n1:\n"
    "  movabsq $0x0b0b0b0b0b0b0b08, %rax\n  cmpq %rax, %r15\n"
    "  je 1f\n  orl $0x80, %r11d\n1:\n"
    "  leaq CheckedCallSentinels(%rip), %rcx\n"
    "  movdqa 0(%rcx), %xmm0\n  pcmpeqb %xmm6, %xmm0\n  pmovmskb %xmm0, %eax\n"
    "  cmpl $0xffff, %eax\n  je 1f\n  orl $0x100, %r11d\n1:\n"
    "  movdqa 16(%rcx), %xmm0\n  pcmpeqb %xmm7, %xmm0\n  pmovmskb %xmm0, %eax\n"
    "  cmpl $0xffff, %eax\n  je 1f\n  orl $0x200, %r11d\n1:\n"
    "  movdqa 32(%rcx), %xmm0\n  pcmpeqb %xmm8, %xmm0\n  pmovmskb %xmm0, %eax\n"
    "  cmpl $0xffff, %eax\n  je 1f\n  orl $0x400, %r11d\n1:\n"
    "  movdqa 48(%rcx), %xmm0\n  pcmpeqb %xmm9, %xmm0\n  pmovmskb %xmm0, %eax\n"
    "  cmpl $0xffff, %eax\n  je 1f\n  orl $0x800, %r11d\n1:\n"
    "  movdqa 64(%rcx), %xmm0\n  pcmpeqb %xmm10, %xmm0\n  pmovmskb %xmm0, "
    "%eax\n"
    "  cmpl $0xffff, %eax\n  je 1f\n  orl $0x1000, %r11d\n1:\n"
    "  movdqa 80(%rcx), %xmm0\n  pcmpeqb %xmm11, %xmm0\n  pmovmskb %xmm0, "
    "%eax\n"
    "  cmpl $0xffff, %eax\n  je 1f\n  orl $0x2000, %r11d\n1:\n"
    "  movdqa 96(%rcx), %xmm0\n  pcmpeqb %xmm12, %xmm0\n  pmovmskb %xmm0, "
    "%eax\n"
    "  cmpl $0xffff, %eax\n  je 1f\n  orl $0x4000, %r11d\n1:\n"
    "  movdqa 112(%rcx), %xmm0\n  pcmpeqb %xmm13, %xmm0\n  pmovmskb %xmm0, "
    "%eax\n"
    "  cmpl $0xffff, %eax\n  je 1f\n  orl $0x8000, %r11d\n1:\n"
    "  movdqa 128(%rcx), %xmm0\n  pcmpeqb %xmm14, %xmm0\n  pmovmskb %xmm0, "
    "%eax\n"
    "  cmpl $0xffff, %eax\n  je 1f\n  orl $0x10000, %r11d\n1:\n"
    "  movdqa 144(%rcx), %xmm0\n  pcmpeqb %xmm15, %xmm0\n  pmovmskb %xmm0, "
    "%eax\n"
    "  cmpl $0xffff, %eax\n  je 1f\n  orl $0x20000, %r11d\n1:\n"
    "  pushfq\n  popq %rax\n  testl $0x400, %eax\n"
    "  je 1f\n  orl $0x40000, %r11d\n  cld\n1:\n"
    "  movl %r11d, 56(%r10)\n"
    "  movdqu 32(%rsp), %xmm6\n  movdqu 48(%rsp), %xmm7\n"
    "  movdqu 64(%rsp), %xmm8\n  movdqu 80(%rsp), %xmm9\n"
    "  movdqu 96(%rsp), %xmm10\n  movdqu 112(%rsp), %xmm11\n"
    "  movdqu 128(%rsp), %xmm12\n  movdqu 144(%rsp), %xmm13\n"
    "  movdqu 160(%rsp), %xmm14\n  movdqu 176(%rsp), %xmm15\n"
    "  addq $200, %rsp\n"
    "  popq %r15\n  popq %r14\n  popq %r13\n  popq %r12\n"
    "  popq %rsi\n  popq %rdi\n  popq %rbp\n  popq %rbx\n"
    "  retq\n"
    // A callee that breaks the convention: RBX, R15 and XMM6 changed and
    // the direction flag left set.
    ".globl CheckedCallClobbers\n"
    "CheckedCallClobbers:\n"
    "  xorl %ebx, %ebx\n  xorl %r15d, %r15d\n  pxor %xmm6, %xmm6\n"
    "  std\n  retq\n");
const uint32_t CheckedCallClobbered = 0x1 | 0x80 | 0x100 | 0x40000;
const intptr_t CheckedCallClobberStack = 0;
#else
static_assert(offsetof(CheckedCall, Arguments) == 4 &&
                  offsetof(CheckedCall, Answer) == 20 &&
                  offsetof(CheckedCall, StackMoved) == 24 &&
                  offsetof(CheckedCall, Changed) == 28 &&
                  offsetof(CheckedCall, Count) == 32,
              "the offsets the stub uses");

const char* const PreservedRegisterNames[] = {"ebx", "ebp", "esi", "edi",
                                              "direction flag"};

// __thiscall on 32-bit x86: the interface pointer in ECX, the Count further
// arguments on the stack, popped by the callee; EBX, EBP, ESI and EDI
// preserved, the direction flag clear on return. The stub is __cdecl.
__asm__(
    ".data\n"
    "CheckedCallRecord: .long 0\n"
    "CheckedCallStack: .long 0\n"
    ".text\n"
    ".globl _CallChecked\n"
    "_CallChecked:\n"
    "  pushl %ebx\n  pushl %ebp\n  pushl %esi\n  pushl %edi\n"
    "  movl 20(%esp), %eax\n"
    "  movl %eax, CheckedCallRecord\n"
    "  movl %esp, CheckedCallStack\n"
    "  movl 32(%eax), %ecx\n"
    "2:\n  testl %ecx, %ecx\n  je 3f\n"
    "  pushl 4(%eax,%ecx,4)\n  decl %ecx\n  jmp 2b\n3:\n"
    "  movl 4(%eax), %ecx\n"
    "  movl 0(%eax), %eax\n"
    "  movl $0x0b0b0b01, %ebx\n  movl $0x0b0b0b02, %ebp\n"
    "  movl $0x0b0b0b03, %esi\n  movl $0x0b0b0b04, %edi\n"
    "  calll *%eax\n"
    "  movl %esp, %ecx\n"
    "  subl CheckedCallStack, %ecx\n"
    "  movl CheckedCallStack, %esp\n"
    "  movl CheckedCallRecord, %edx\n"
    "  movl %eax, 20(%edx)\n"
    "  movl %ecx, 24(%edx)\n"
    "  xorl %ecx, %ecx\n"
    "  cmpl $0x0b0b0b01, %ebx\n  je 1f\n  orl $0x1, %ecx\n1:\n"
    "  cmpl $0x0b0b0b02, %ebp\n  je 1f\n  orl $0x2, %ecx\n1:\n"
    "  cmpl $0x0b0b0b03, %esi\n  je 1f\n  orl $0x4, %ecx\n1:\n"
    "  cmpl $0x0b0b0b04, %edi\n  je 1f\n  orl $0x8, %ecx\n1:\n"
    "  pushfl\n  popl %eax\n  testl $0x400, %eax\n"
    "  je 1f\n  orl $0x10, %ecx\n  cld\n1:\n"
    "  movl %ecx, 28(%edx)\n"
    "  popl %edi\n  popl %esi\n  popl %ebp\n  popl %ebx\n"
    "  retl\n"
    // A callee that breaks the convention: EBX and EDI changed, the
    // direction flag left set, and its one argument not popped.
    ".globl _CheckedCallClobbers\n"
    "_CheckedCallClobbers:\n"
    "  xorl %ebx, %ebx\n  xorl %edi, %edi\n  std\n  retl\n");
const uint32_t CheckedCallClobbered = 0x1 | 0x8 | 0x10;
const intptr_t CheckedCallClobberStack = -4;
#endif

const int PreservedRegisterCount =
    sizeof PreservedRegisterNames / sizeof PreservedRegisterNames[0];

// Placeholder so the library has a translation unit until the disassembler lands.
namespace
{
[[maybe_unused]] int gfxdisPlaceholder = 0;
}

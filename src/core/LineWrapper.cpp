/*
 * Collects written bytes into one text. Each word is held until a space, tab or newline ends it,
 * then it is appended after the separators that came before it. A column count, reset by newlines,
 * lets a tab become the spaces needed to reach the next multiple of tabSize.
 */
#include "core/LineWrapper.h"

namespace
{
thread_local LineWrapper* currentSink = nullptr;
}

// A tab size of zero becomes 1, so the modulo in Write never divides by zero.
LineWrapper::LineWrapper(uint32_t nTabSize, int32_t nIndentation, uint32_t nLineLimit)
	: tabSize(nTabSize == 0 ? 1 : nTabSize), lineLimit(nLineLimit), indentation(nIndentation)
{
	(void)lineLimit;
	(void)indentation;
}

int32_t LineWrapper::Write(const char* bytes, int32_t length)
{
	for (int32_t i = 0; i < length; i++)
	{
		char c = bytes[i];
		if (c == ' ' || c == '\t' || c == '\n')
		{
			if (!wordBuffer.empty())
				FlushWord();
			if (c == '\n')
			{
				column = 0;
				separatorBuffer += '\n';
			}
			else if (c == '\t')
			{
				// Example: tabSize 4 at column 6 gives 2 spaces and moves to column 8.
				uint32_t n = tabSize - (column % tabSize);
				column += n;
				separatorBuffer.append(n, ' ');
			}
			else
			{
				column++;
				separatorBuffer += ' ';
			}
		}
		else
		{
			column++;
			wordBuffer += c;
		}
	}
	return length;
}

void LineWrapper::WriteString(const std::string& str)
{
	Write(str.data(), static_cast<int32_t>(str.size()));
}

void LineWrapper::FlushWord()
{
	text += separatorBuffer;
	text += wordBuffer;
	separatorBuffer.clear();
	wordBuffer.clear();
}

std::string LineWrapper::FinishText()
{
	// Pending separators and the pending word are appended and cleared, so a second call adds
	// nothing new.
	FlushWord();
	return text;
}

GfxOutputFn LineWrapper::InstallAsThreadSink()
{
	currentSink = this;
	return &LineWrapper::ThreadSinkWrite;
}

int LineWrapper::ThreadSinkWrite(const char* bytes, int length)
{
	// With no wrapper installed on this thread, the bytes are dropped but still reported as
	// written.
	if (currentSink == nullptr)
		return length;
	return currentSink->Write(bytes, length);
}

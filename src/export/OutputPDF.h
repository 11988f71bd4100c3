#pragma once
// OutputPDF: the PDF that an export writes, with FAA chart PDFs attached.

#include "console/RunFlags.h"

namespace OutputPDF {

using RunFlags::CollectAttachments;

}  // namespace OutputPDF

#pragma once
// OutputPDF: the PDF that an export writes, with FAA chart PDFs attached.

namespace OutputPDF {

// True while an output PDF is being made, so chart commands queue their PDFs for it.
inline bool CollectAttachments = false;

}  // namespace OutputPDF

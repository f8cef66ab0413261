#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
// Message codes, for the scan limit's error.
#include <jerror.h>

#include "pictures/Decoders.h"
#include "pictures/PictureErrors.h"

namespace {

// Whole-image coefficient buffers of progressive and multi-scan files are the only allocations
// that grow with the picture's area; libjpeg has no backing store here, so a file needing more
// than this fails with JERR_NO_BACKING_STORE instead of taking the process down.
constexpr long JpegMemoryLimit = 64L * 1024 * 1024;

// Each scan of a multi-scan file walks every block of its components, so a small file that
// repeats a scan thousands of times costs minutes. Real progressions stay far below this.
constexpr int JpegScanLimit = 1000;

struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// Everything the decode touches lives here, so nothing the C frames see has a destructor and
// nothing is lost in registers across a longjmp.
struct JpegJob {
  jpeg_decompress_struct cinfo;
  JpegErrorManager error;
  jpeg_progress_mgr progress;
  const unsigned char* bytes;
  unsigned long size;
  int visibleWidth;
  int visibleHeight;
  int naturalWidth;
  int naturalHeight;
  int storedWidth;
  int storedHeight;
  int channels;
  JSAMPARRAY rows;
  int failure;
};

extern "C" void JpegFail(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  std::longjmp(error->jump, 1);
}

extern "C" void JpegLimitScans(j_common_ptr cinfo) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number > JpegScanLimit) {
    // Scans beyond any real progression resend data already sent.
    cinfo->err->msg_code = JERR_BAD_PROGRESSION;
    (*cinfo->err->error_exit)(cinfo);
  }
}

extern "C" void JpegIgnoreMessage(j_common_ptr, int) {}
extern "C" void JpegIgnoreOutput(j_common_ptr) {}

// The only function that calls libjpeg. It returns 0 or the message code of libjpeg's error;
// the rows it decodes stay in libjpeg's own image pool until jpeg_destroy_decompress.
int RunJpeg(JpegJob* job) {
  jpeg_decompress_struct* cinfo = &job->cinfo;
  cinfo->err = jpeg_std_error(&job->error.pub);
  job->error.pub.error_exit = JpegFail;
  job->error.pub.emit_message = JpegIgnoreMessage;
  job->error.pub.output_message = JpegIgnoreOutput;
  if (setjmp(job->error.jump)) {
    job->failure = job->error.pub.msg_code;
    return job->failure;
  }
  jpeg_create_decompress(cinfo);
  cinfo->mem->max_memory_to_use = JpegMemoryLimit;
  job->progress.progress_monitor = JpegLimitScans;
  cinfo->progress = &job->progress;
  jpeg_mem_src(cinfo, job->bytes, job->size);
  jpeg_read_header(cinfo, TRUE);

  job->naturalWidth = static_cast<int>(cinfo->image_width);
  job->naturalHeight = static_cast<int>(cinfo->image_height);
  job->storedWidth = std::min(job->naturalWidth, job->visibleWidth);
  job->storedHeight = std::min(job->naturalHeight, job->visibleHeight);
  if (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK) {
    cinfo->out_color_space = JCS_CMYK;
    job->channels = 4;
  } else {
    cinfo->out_color_space = JCS_RGB;
    job->channels = 3;
  }

  if (job->storedWidth == 0 || job->storedHeight == 0) return 0;
  jpeg_start_decompress(cinfo);

  // Upsampled chroma at the crop's right edge would be replicated instead of read from the next
  // column, so the crop keeps a margin of one iMCU and the copy takes only the visible part.
  const auto align = static_cast<JDIMENSION>(cinfo->min_DCT_scaled_size * cinfo->max_h_samp_factor);
  JDIMENSION cropWidth = static_cast<JDIMENSION>(job->storedWidth) + align;
  if (cropWidth < cinfo->output_width) {
    JDIMENSION xoffset = 0;
    jpeg_crop_scanline(cinfo, &xoffset, &cropWidth);
  }

  const auto rowBytes = static_cast<JDIMENSION>(cinfo->output_width) * job->channels;
  job->rows = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                          rowBytes, static_cast<JDIMENSION>(job->storedHeight));
  while (cinfo->output_scanline < static_cast<JDIMENSION>(job->storedHeight)) {
    jpeg_read_scanlines(cinfo, job->rows + cinfo->output_scanline,
                        static_cast<JDIMENSION>(job->storedHeight) - cinfo->output_scanline);
  }
  return 0;
}

std::uint8_t Scale(unsigned value, unsigned k) {
  return static_cast<std::uint8_t>((value * k + 127) / 255);
}

void CopyRows(const JpegJob& job, Picture& picture) {
  const std::size_t width = static_cast<std::size_t>(job.storedWidth);
  for (int y = 0; y < job.storedHeight; ++y) {
    const JSAMPLE* source = job.rows[y];
    std::uint8_t* target = picture.Row(y);
    if (job.channels == 3) {
      std::memcpy(target, source, width * 3);
      continue;
    }
    // Four-component files are taken as Adobe writes them, inverted (a stored 255 is no ink),
    // with or without the Adobe marker, as libjpeg-turbo's own tools do.
    for (std::size_t x = 0; x < width; ++x, source += 4, target += 3) {
      const unsigned k = source[3];
      target[0] = Scale(source[0], k);
      target[1] = Scale(source[1], k);
      target[2] = Scale(source[2], k);
    }
  }
}

class JpegJobOwner {
 public:
  explicit JpegJobOwner(JpegJob& job) : job_(job) {}
  ~JpegJobOwner() { jpeg_destroy_decompress(&job_.cinfo); }
  JpegJobOwner(const JpegJobOwner&) = delete;
  JpegJobOwner& operator=(const JpegJobOwner&) = delete;

 private:
  JpegJob& job_;
};

}  // namespace

Picture DecodeJpeg(std::span<const unsigned char> bytes, PictureSize visible) {
  JpegJob job;
  std::memset(&job, 0, sizeof job);
  job.bytes = bytes.data();
  job.size = static_cast<unsigned long>(bytes.size());
  job.visibleWidth = std::max(visible.Width, 0);
  job.visibleHeight = std::max(visible.Height, 0);
  JpegJobOwner owner(job);
  if (RunJpeg(&job) != 0) throw JpegError(job.failure);

  Picture picture({job.naturalWidth, job.naturalHeight}, {job.storedWidth, job.storedHeight});
  if (!picture.Empty()) CopyRows(job, picture);
  return picture;
}

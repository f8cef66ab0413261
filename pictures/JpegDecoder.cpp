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
  // Set between the two stages: where row y of the picture goes.
  std::uint8_t* target;
  std::size_t targetStride;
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

std::uint8_t Scale(unsigned value, unsigned k) {
  return static_cast<std::uint8_t>((value * k + 127) / 255);
}

// Four-component files are taken as Adobe writes them, inverted (a stored 255 is no ink), with
// or without the Adobe marker, as libjpeg-turbo's own tools do.
void CmykToRgb(const JSAMPLE* source, std::uint8_t* target, int width) {
  for (int x = 0; x < width; ++x, source += 4, target += 3) {
    const unsigned k = source[3];
    target[0] = Scale(source[0], k);
    target[1] = Scale(source[1], k);
    target[2] = Scale(source[2], k);
  }
}

// libjpeg is called only from the two stages below. Each returns 0 or the message code of
// libjpeg's error. The first reads the header and settles the sizes, so that the picture can be
// made before the second decodes into it.
int ReadJpegHeader(JpegJob* job) {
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
  return 0;
}

int DecodeJpegRows(JpegJob* job) {
  jpeg_decompress_struct* cinfo = &job->cinfo;
  if (setjmp(job->error.jump)) {
    job->failure = job->error.pub.msg_code;
    return job->failure;
  }
  jpeg_start_decompress(cinfo);

  // Upsampled chroma at the crop's right edge would be replicated instead of read from the next
  // column, so the crop keeps a margin of one iMCU and only the visible part is kept.
  const auto align = static_cast<JDIMENSION>(cinfo->min_DCT_scaled_size * cinfo->max_h_samp_factor);
  JDIMENSION cropWidth = static_cast<JDIMENSION>(job->storedWidth) + align;
  if (cropWidth < cinfo->output_width) {
    JDIMENSION xoffset = 0;
    jpeg_crop_scanline(cinfo, &xoffset, &cropWidth);
  }

  // RGB rows as wide as the picture's go straight into it; others pass through one row of
  // libjpeg's own.
  const bool direct =
      job->channels == 3 && cinfo->output_width == static_cast<JDIMENSION>(job->storedWidth);
  JSAMPARRAY spare = nullptr;
  if (!direct) {
    spare = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                        cinfo->output_width * job->channels, 1);
  }
  while (cinfo->output_scanline < static_cast<JDIMENSION>(job->storedHeight)) {
    std::uint8_t* row = job->target + job->targetStride * cinfo->output_scanline;
    if (direct) {
      JSAMPROW rows[1] = {row};
      jpeg_read_scanlines(cinfo, rows, 1);
    } else if (jpeg_read_scanlines(cinfo, spare, 1) == 1) {
      if (job->channels == 3) {
        std::memcpy(row, spare[0], static_cast<std::size_t>(job->storedWidth) * 3);
      } else {
        CmykToRgb(spare[0], row, job->storedWidth);
      }
    }
  }
  return 0;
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
  if (ReadJpegHeader(&job) != 0) throw JpegError(job.failure);

  Picture picture({job.naturalWidth, job.naturalHeight}, {job.storedWidth, job.storedHeight});
  if (picture.Empty()) return picture;
  job.target = picture.Row(0);
  job.targetStride = static_cast<std::size_t>(job.storedWidth) * 3;
  if (DecodeJpegRows(&job) != 0) throw JpegError(job.failure);
  return picture;
}

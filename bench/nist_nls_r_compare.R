# Levenberg-Marquardt on the NIST StRD nonlinear regression problems: ours
# (bench_nist_nls, the model a compiled user function run by the helper
# program) beside minpack.lm's nls.lm (the model an R function), on the same
# problems from both of their starts, in one run.
#
# usage: Rscript nist_nls_r_compare.R BENCH_NIST_NLS NISTDIR METHODS WORK [MAXITER]
#
# BENCH_NIST_NLS runs first with METHODS (lm:0.01:50) and writes WORK/nist.csv;
# then nls.lm fits every problem of NISTDIR that bench_nist_nls fitted, from
# both starts, with at most MAXITER iterations (default 50) and R's own
# forward differences. Printed: per fit of nls.lm problem=, start=, evals=
# (calls of the model), seconds=, rss=; then for each side its total
# evaluations and seconds and the microseconds per evaluation, and last
# ratio= (ours per evaluation over nls.lm's).
#
# R and minpack.lm (Debian: r-base-core, r-cran-minpack.lm) are needed to run
# this comparison only; nothing the project builds or tests uses them.

suppressPackageStartupMessages(library(minpack.lm))

args <- commandArgs(trailingOnly = TRUE)
if (length(args) < 4) {
  cat("usage: Rscript nist_nls_r_compare.R BENCH_NIST_NLS NISTDIR METHODS WORK [MAXITER]\n", file = stderr())
  quit(status = 2)
}
bench <- args[1]
nist_dir <- args[2]
methods <- args[3]
work <- args[4]
max_iter <- if (length(args) >= 5) as.integer(args[5]) else 50L

# The models of bench_nist_nls, on the predictor columns x1 and x2.
power <- function(a, b) a^b
sqr <- function(a) a^2
models <- list(
  Bennett5 = function(p, x1, x2) p[1] * power(p[2] + x1, -1 / p[3]),
  BoxBOD = function(p, x1, x2) p[1] * (1 - exp(-p[2] * x1)),
  Chwirut1 = function(p, x1, x2) exp(-p[1] * x1) / (p[2] + p[3] * x1),
  Chwirut2 = function(p, x1, x2) exp(-p[1] * x1) / (p[2] + p[3] * x1),
  DanWood = function(p, x1, x2) p[1] * power(x1, p[2]),
  ENSO = function(p, x1, x2) p[1] + p[2] * cos(2 * pi * x1 / 12) + p[3] * sin(2 * pi * x1 / 12) +
    p[5] * cos(2 * pi * x1 / p[4]) + p[6] * sin(2 * pi * x1 / p[4]) +
    p[8] * cos(2 * pi * x1 / p[7]) + p[9] * sin(2 * pi * x1 / p[7]),
  Eckerle4 = function(p, x1, x2) (p[1] / p[2]) * exp(-0.5 * sqr((x1 - p[3]) / p[2])),
  Gauss1 = function(p, x1, x2) p[1] * exp(-p[2] * x1) + p[3] * exp(-sqr(x1 - p[4]) / sqr(p[5])) +
    p[6] * exp(-sqr(x1 - p[7]) / sqr(p[8])),
  Hahn1 = function(p, x1, x2) (p[1] + p[2] * x1 + p[3] * sqr(x1) + p[4] * x1 * x1 * x1) /
    (1 + p[5] * x1 + p[6] * sqr(x1) + p[7] * x1 * x1 * x1),
  Kirby2 = function(p, x1, x2) (p[1] + p[2] * x1 + p[3] * sqr(x1)) / (1 + p[4] * x1 + p[5] * sqr(x1)),
  Lanczos1 = function(p, x1, x2) p[1] * exp(-p[2] * x1) + p[3] * exp(-p[4] * x1) + p[5] * exp(-p[6] * x1),
  MGH09 = function(p, x1, x2) p[1] * (sqr(x1) + x1 * p[2]) / (sqr(x1) + x1 * p[3] + p[4]),
  MGH10 = function(p, x1, x2) p[1] * exp(p[2] / (x1 + p[3])),
  MGH17 = function(p, x1, x2) p[1] + p[2] * exp(-x1 * p[4]) + p[3] * exp(-x1 * p[5]),
  Misra1a = function(p, x1, x2) p[1] * (1 - exp(-p[2] * x1)),
  Misra1b = function(p, x1, x2) p[1] * (1 - power(1 + p[2] * x1 / 2, -2)),
  Misra1c = function(p, x1, x2) p[1] * (1 - power(1 + 2 * p[2] * x1, -0.5)),
  Misra1d = function(p, x1, x2) p[1] * p[2] * x1 * power(1 + p[2] * x1, -1),
  Nelson = function(p, x1, x2) p[1] - p[2] * x1 * exp(-p[3] * x2),
  Rat42 = function(p, x1, x2) p[1] / (1 + exp(p[2] - p[3] * x1)),
  Rat43 = function(p, x1, x2) p[1] / power(1 + exp(p[2] - p[3] * x1), 1 / p[4]),
  Roszman1 = function(p, x1, x2) p[1] - p[2] * x1 - atan(p[3] / (x1 - p[4])) / pi,
  Thurber = function(p, x1, x2) (p[1] + p[2] * x1 + p[3] * sqr(x1) + p[4] * x1 * x1 * x1) /
    (1 + p[5] * x1 + p[6] * sqr(x1) + p[7] * x1 * x1 * x1)
)
for (same in c("Gauss2", "Gauss3")) models[[same]] <- models$Gauss1
for (same in c("Lanczos2", "Lanczos3")) models[[same]] <- models$Lanczos1

# A problem as bench_nist_nls reads it: the starts from the "b1 = ..." lines
# before the data, the rows after the "Data:" line that names y.
read_problem <- function(path) {
  lines <- readLines(path, warn = FALSE)
  starts <- list(numeric(), numeric())
  data_at <- 0
  for (i in seq_along(lines)) {
    line <- lines[i]
    if (data_at == 0 && grepl("^\\s*b\\d+\\s*=", line)) {
      cells <- strsplit(trimws(sub("^\\s*b\\d+\\s*=", "", line)), "\\s+")[[1]]
      starts[[1]] <- c(starts[[1]], as.numeric(cells[1]))
      starts[[2]] <- c(starts[[2]], as.numeric(cells[2]))
    }
    if (startsWith(line, "Data:") && grepl("y", line, ignore.case = TRUE) && !grepl("Response", line)) {
      data_at <- i
      break
    }
  }
  rows <- read.table(text = lines[(data_at + 1):length(lines)], header = FALSE)
  list(starts = starts, y = rows[[1]], x1 = rows[[2]], x2 = if (ncol(rows) > 2) rows[[3]] else NULL)
}

# Ours first: its evaluations and seconds per fit.
dir.create(work, showWarnings = FALSE, recursive = TRUE)
ours <- system2(bench, c(nist_dir, methods, file.path(work, "nist.csv")), stdout = TRUE, stderr = FALSE)
status <- attr(ours, "status")
if (!is.null(status) && status != 0) {
  cat("bench_nist_nls ended with status", status, "\n", file = stderr())
  quit(status = 1)
}
field <- function(lines, name) {
  hit <- regmatches(lines, regexpr(paste0("\\b", name, "=\\S+"), lines))
  sub(paste0("^", name, "="), "", hit)
}
fits <- grep("^problem=", ours, value = TRUE)
ours_evals <- sum(as.numeric(field(fits, "evals")))
ours_seconds <- sum(as.numeric(field(fits, "seconds")))
fitted <- unique(field(fits, "problem"))

r_evals <- 0
r_seconds <- 0
for (name in fitted) {
  problem <- read_problem(file.path(nist_dir, paste0(name, ".dat")))
  y <- if (name == "Nelson") log(problem$y) else problem$y
  model <- models[[name]]
  for (s in 1:2) {
    calls <- 0
    residuals <- function(p) {
      calls <<- calls + 1
      model(p, problem$x1, problem$x2) - y
    }
    # Sys.time() counts microseconds; proc.time() is rounded down to milliseconds.
    started <- Sys.time()
    fit <- tryCatch(nls.lm(par = problem$starts[[s]], fn = residuals, control = nls.lm.control(maxiter = max_iter)),
                    error = function(e) NULL)
    seconds <- as.numeric(Sys.time() - started, units = "secs")
    rss <- if (is.null(fit)) NA else fit$deviance
    cat(sprintf("problem=%s start=%d evals=%d seconds=%.4f rss=%.10g\n", name, s, calls, seconds, rss))
    r_evals <- r_evals + calls
    r_seconds <- r_seconds + seconds
  }
}

ours_us <- ours_seconds * 1e6 / ours_evals
r_us <- r_seconds * 1e6 / r_evals
cat(sprintf("ours_evals=%d\nours_seconds=%.3f\nours_us_per_eval=%.2f\n", ours_evals, ours_seconds, ours_us))
cat(sprintf("nls_lm_evals=%d\nnls_lm_seconds=%.3f\nnls_lm_us_per_eval=%.2f\n", r_evals, r_seconds, r_us))
cat(sprintf("ratio=%.2f\n", ours_us / r_us))

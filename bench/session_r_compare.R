# The session's work as an R script, for bench_session pca: the ".csv" that
# "bench_session --write" wrote read with read.csv2, then a PCA of the
# standardised columns with 5 components (prcomp), its biplot coordinates
# (scores and loadings) kept as a plot would keep them.
#   Rscript session_r_compare.R DIR/session.csv
# Prints r_read_s=, r_pca_s=, r_peak_rss_mb= (the process's peak resident
# memory, VmHWM) and, last, r_seconds=.
args <- commandArgs(trailingOnly = TRUE)
if (length(args) != 1) stop("usage: Rscript session_r_compare.R DIR/session.csv")
start <- proc.time()[["elapsed"]]
x <- read.csv2(args[1], dec = ".", row.names = 1, check.names = FALSE)
read_s <- proc.time()[["elapsed"]] - start
t0 <- proc.time()[["elapsed"]]
p <- prcomp(as.matrix(x), center = TRUE, scale. = TRUE, rank. = 5)
biplot_points <- rbind(p$x[, 1:2], p$rotation[, 1:2])
pca_s <- proc.time()[["elapsed"]] - t0
status <- readLines("/proc/self/status")
hwm <- as.numeric(gsub("[^0-9]", "", grep("^VmHWM:", status, value = TRUE)))
cat(sprintf("r_rows=%d\nr_cols=%d\n", nrow(x), ncol(x)))
cat(sprintf("r_read_s=%.3f\nr_pca_s=%.3f\nr_peak_rss_mb=%.1f\n", read_s, pca_s, hwm / 1024))
cat(sprintf("r_seconds=%.3f\n", proc.time()[["elapsed"]] - start))
